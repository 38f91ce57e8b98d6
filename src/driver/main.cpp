// tochki: entry point. (The dialogue and the phases land here.)
int main() { return 0; }

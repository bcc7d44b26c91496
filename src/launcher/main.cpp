// Entry point of the client; the platform layer fills this in.
int main() { return 0; }

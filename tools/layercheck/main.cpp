// The entry point of the layer link check: the libraries are linked whole, so every object they
// hold must resolve against the libraries below them alone. Never run.
int main() {
    return 0;
}

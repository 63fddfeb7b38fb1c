// Linked with the whole of one game library and only the libraries below it: a call from that library
// to a folder above it in the order is left undefined, and the build fails.
int main() { return 0; }

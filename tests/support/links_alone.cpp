// Linked with every object of one library and the layers below it: it
// links only when the library needs no symbol from the layers above it.
int main() { return 0; }

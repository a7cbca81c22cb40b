// Linked with every object of one library and nothing else: it links only
// when the library needs no symbol from the layers above it.
int main() { return 0; }

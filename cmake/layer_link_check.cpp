// The program of a layer's link check (cmake/layer_library.cmake): the layer and those below it,
// linked on their own, with nothing to run.
int main() { return 0; }

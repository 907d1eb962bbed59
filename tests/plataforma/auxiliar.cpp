// An executable to read the version of: built once with a version, once without.
int main() { return 0; }

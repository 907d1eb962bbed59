// An executable to read the version of: built once with the note, once without.
int main() { return 0; }

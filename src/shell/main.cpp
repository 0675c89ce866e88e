// kitchen-shift: the game's program.
int main() { return 0; }

// zyl: the game program.
int main() { return 0; }

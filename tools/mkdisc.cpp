// mkdisc: builds the demo disc from its text sources.
int main() { return 0; }

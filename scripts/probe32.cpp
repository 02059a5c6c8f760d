// Built and started at configure time: tells whether this machine runs the
// 32-bit programs the build makes.
int main() { return sizeof(void*) == 4 ? 0 : 1; }

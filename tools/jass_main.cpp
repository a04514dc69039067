/*
 * Prints one fixed line to standard output and exits with 0.
 */
#include <cstdio>

int main() {
    std::printf("jass\n");
    return 0;
}

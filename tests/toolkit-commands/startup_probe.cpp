// Second process of the start-up tests: prints the number that RegisterWindowMessage gives
// for each string named on the command line, one per line.
#include <windows.h>

#include <cstdio>

int main(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i)
        std::printf("%u\n", ::RegisterWindowMessageA(argv[i]));
    return 0;
}

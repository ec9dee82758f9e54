// The floor of a command's start: a C++ program that prints one line, built
// and linked with the project's own options (BM_HelloWorld).
#include <iostream>

int main() { std::cout << "hello, world\n"; }

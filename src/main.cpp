// Brimble Frolix: the game's entry point.
#include "platform/app/Runtime.hpp"

int main(int, char**)
{
    vyra::Runtime runtime;
    runtime.run();
    return 0;
}

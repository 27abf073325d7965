// veltara-level: a quantity in, every level out. See --help. Recordings and
// tones to play go to the helper programs that link what they need.
#include "cli/ProgramMain.h"

int main(int argc, char** argv)
{
    return cli::runProgram(argc, argv, {cli::handOffRecordings, cli::handOffPlay});
}

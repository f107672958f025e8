#pragma once

// Makes file modes bind the test as they bind any user. Root reads, writes
// and searches past them (CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH); while an
// object of this class lives, the calling thread, and every thread it starts
// meanwhile, has given that power up, so a file of mode 000 cannot be
// opened. The destructor gives the power back to the calling thread. For
// any other user it changes nothing.
class FileModesBindRoot {
public:
    FileModesBindRoot();
    ~FileModesBindRoot();
    FileModesBindRoot(const FileModesBindRoot&) = delete;
    FileModesBindRoot& operator=(const FileModesBindRoot&) = delete;

private:
    unsigned savedEffective_ = 0;
    bool changed_ = false;
};

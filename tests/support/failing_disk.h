#pragma once

#include <QString>

#include <atomic>
#include <thread>

// A disk with a bad place, for tests of what happens when a file cannot be
// read in the middle: a FUSE filesystem, served by a thread of the test
// program through /dev/fuse, holding one file whose bytes are those of
// another file except in one range, where every read fails with EIO as at
// a disk's bad sector (a read that begins before the range stops short at
// it). The filesystem is mounted in the test's private mount namespace
// (private_mounts.h), so it works as root and as a normal user alike; where
// FUSE cannot be used the test is skipped.
//
//   TEST(Suite, Name) {
//       if (!InPrivateMounts()) return RunThisTestWithFailingDisk();
//       FailingDisk disk(file, badFrom, badLength);
//       if (!disk.Mounted()) GTEST_SKIP() << disk.WhyNotMounted();
//       ... read disk.FilePath() ...
//   }

// In the parent: RunThisTestInPrivateMounts(), or skips the test when FUSE
// cannot be used here.
void RunThisTestWithFailingDisk();

class FailingDisk {
public:
    // Mounts the disk in a folder under PrivateMountFolder(); the file keeps
    // its name. Fails the test when it cannot for another reason than that
    // this system does not allow FUSE mounts there.
    FailingDisk(const QString& file, qint64 badFrom, qint64 badLength);
    ~FailingDisk();
    FailingDisk(const FailingDisk&) = delete;
    FailingDisk& operator=(const FailingDisk&) = delete;

    // The file as the failing disk holds it.
    QString FilePath() const { return FilePath_; }
    bool Mounted() const { return Mounted_; }
    // Why this system did not let the disk be mounted.
    QString WhyNotMounted() const { return WhyNotMounted_; }

private:
    void Serve();

    QString Folder_;
    QString FilePath_;
    QByteArray Name_;
    int Fuse_ = -1;
    int Backing_ = -1;
    quint64 Size_ = 0;
    quint64 BadFrom_ = 0;
    quint64 BadTo_ = 0;
    bool Mounted_ = false;
    QString WhyNotMounted_;
    std::atomic<bool> Stop_{false};
    std::thread Server_;
};

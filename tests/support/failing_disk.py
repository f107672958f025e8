"""A folder on a disk that fails mid-read, for tests: a FUSE filesystem whose
one file holds the bytes of a source file, and whose reads that reach the
given offset fail with EIO, as a bad sector's do.

Usage: failing_disk.py SOURCE MOUNTPOINT NAME BAD_OFFSET
Prints "ready" once mounted; runs until unmounted.
"""
import ctypes
import errno
import os
import stat
import sys
import threading
import time

from fusepy import FUSE, FuseOSError, Operations


class FailingDisk(Operations):
    def __init__(self, source, name, bad):
        self.source = source
        self.name = '/' + name
        self.bad = bad

    def getattr(self, path, fh=None):
        if path == '/':
            return dict(st_mode=stat.S_IFDIR | 0o700, st_nlink=2)
        if path == self.name:
            return dict(st_mode=stat.S_IFREG | 0o600, st_nlink=1, st_size=os.path.getsize(self.source))
        raise FuseOSError(errno.ENOENT)

    def readdir(self, path, fh):
        return ['.', '..', self.name[1:]]

    def open(self, path, flags):
        if path != self.name:
            raise FuseOSError(errno.ENOENT)
        return 0

    def read(self, path, size, offset, fh):
        if offset + size > self.bad:
            raise FuseOSError(errno.EIO)
        with open(self.source, 'rb') as f:
            f.seek(offset)
            return f.read(size)

    def init(self, path):
        # Called once the kernel has the filesystem.
        threading.Timer(0, lambda: (print('ready', flush=True))).start()


def unmount_when_orphaned(mountpoint, parent):
    """A test that ended without unmounting (it crashed) leaves no mount."""
    while os.getppid() == parent:
        time.sleep(0.5)
    ctypes.CDLL(None).umount2(mountpoint.encode(), 2)  # MNT_DETACH


source, mountpoint, name, bad = sys.argv[1], sys.argv[2], sys.argv[3], int(sys.argv[4])
threading.Thread(target=unmount_when_orphaned, args=(mountpoint, os.getppid()), daemon=True).start()
FUSE(FailingDisk(source, name, bad), mountpoint, foreground=True, ro=True)

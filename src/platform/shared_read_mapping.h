#pragma once

// An SQLite VFS over the system's default one for connections that only
// read. Where the default VFS maps a database file into memory once for every
// connection, the connections opened through this one share one mapping per
// file: the pages a reader touched are there for every other reader at once,
// instead of each setting up its own view of the same file, page by page.
//
// Everything but the mapping is the default VFS's: opening, reading, locking.
// A mapping is made at the size the file has when a connection first fetches
// a page through it, up to the connection's mmap_size; a connection lets go
// of its mapping when SQLite tells it the file changed, and takes the current
// one (made anew when the size differs) at its next fetch. A mapping lives
// while a connection holds it.
//
// A mapped page that cannot be read (a bad sector, a disk pulled out, a page
// beyond the end of a file another program cut short) ends no program: it
// reads as zeros, its mapping is given out no more (the connections holding
// it read with plain reads until they let go of it; those report such a
// failure as an I/O error, a short file as a damaged one), and
// MappedPageFault tells every statement that read through it meanwhile that
// what it read may be wrong.

struct sqlite3;

// The name to give sqlite3_open_v2; the VFS is registered at the first call.
// Null when the default VFS cannot be wrapped (connections then use it as it
// is).
const char* SharedReadMappingVfs();

// How many mappings of database files the VFS holds now.
int SharedReadMappingCount();

// What MappedPageFault gives for a page that lay beyond the file's end.
inline constexpr int kFileCutShort = -1;

// The faults in mapped pages so far, of any file: a statement that sees this
// number change while it runs asks MappedPageFault about its connection.
unsigned MappedPageFaults();

// Why a page the connection mapped failed after MappedPageFaults() was
// `since`: EIO (a read error) or kFileCutShort; 0 when none did (always for
// a connection that maps nothing).
int MappedPageFault(sqlite3* db, unsigned since);

// The SQLite result code and system error a fault stands for: a file cut
// short is SQLITE_CORRUPT, as SQLite finds a short file it reads without
// mapping; a read error SQLITE_IOERR_READ with its errno.
int MappedPageFaultCode(int fault);
int MappedPageFaultSystemError(int fault);

// The file control through which MappedPageFault asks the VFS.
inline constexpr int kMappedPageFaultControl = 0x444b0001;
struct MappedPageFaultQuestion {
    unsigned since;
    int reason;  // the answer
};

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

// The name to give sqlite3_open_v2; the VFS is registered at the first call.
// Null when the default VFS cannot be wrapped (connections then use it as it
// is).
const char* SharedReadMappingVfs();

// How many mappings of database files the VFS holds now.
int SharedReadMappingCount();

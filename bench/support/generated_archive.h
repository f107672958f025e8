#pragma once

#include "data/archive_model.h"
#include "data/document.h"
#include "support/benchmark_program.h"

#include <vector>

// A generated archive for benchmarks: dictionaries of realistic Polish
// records and documents that refer to them. The same seed gives the same
// archive. Texts of generated documents are fresh copies each, as rows read
// from a database would be. A small run's archive is small.
struct GeneratedArchiveSize {
    int documents = Sized(100000, 1000);
    int persons = Sized(2000, 100);
    int objects = Sized(500, 30);
    int categories = Sized(50, 10);
    int filesPerDocument = 2;   // -1: 0 to 4 at random
    int photosPerDocument = 2;  // -1: 0 to 4 at random
    int personsPerDocument = 2;
};

// Persons, objects and categories into the model's dictionaries (emptied
// first).
void GenerateDictionaries(_DA_Baza& model, const GeneratedArchiveSize& size, unsigned seed = 42);

// Documents referring to the model's dictionaries, in load order. Names repeat
// across documents, some differing only in letter case.
std::vector<_DA_Item> GenerateDocuments(const _DA_Baza& model, const GeneratedArchiveSize& size, unsigned seed = 7);

// The model filled: dictionaries, documents added to Documents with their
// display texts built, and gModel pointed at the model.
void FillGeneratedArchive(_DA_Baza& model, const GeneratedArchiveSize& size);

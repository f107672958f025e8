#pragma once

#include "support/benchmark_program.h"

#include <QString>

class TBazaDM;

// How much a generated archive holds (a small run's is small).
struct ArchiveSize {
    int documents = Sized(100000, 1000);
    int persons = Sized(2000, 100);
    int objects = Sized(500, 30);
    int categories = Sized(50, 10);
};

// Writes a realistic archive into the connected data module's database
// through its own save operations, in one transaction: persons, objects and
// categories, then documents with names of a few Polish words, places and
// issuers from a few hundred values, validity periods, tags, remarks, custom
// fields, one to three persons and objects on most documents, and attachment
// lists of photos and files. Insert dates are spread over 2012 to 2025. The
// same size always gives the same archive (fixed seed; the IDs alone are new
// GUIDs).
void GenerateArchive(TBazaDM& dm, const ArchiveSize& size);

// Copies the template database into folder as "bench.dkf", connects dm to it
// (pointing gModel at the model) and fills it with GenerateArchive. Returns
// the archive's path.
QString CreateGeneratedArchive(const QString& folder, TBazaDM& dm, const ArchiveSize& size);

// The ID of the first person saved into the generated archive ("" when it
// cannot be read), for person-filter benchmarks.
QString FirstGeneratedPersonId(TBazaDM& dm);

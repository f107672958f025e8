#pragma once

// Sets the allocator up for the way this program uses memory; called first
// thing in main. Every reload of the document list frees the documents of
// the load before and at once allocates as many again: freed memory is kept
// for that, instead of being handed back to the system and taken again page
// by page (which costs a reload of a large archive a third of its time).
// Memory a whole region of the allocator no longer uses still goes back.
void SetUpAllocator();

/*
 * Gives both document operations empty bodies, so a subclass can override either one alone.
 */
#include "framework/Document.h"

KV_IMPLEMENT_CLASS(TDocument, TObject)
KV_IMPLEMENT_CLASS(TFileBasedDocument, TDocument)

void TDocument::ReadFromFile(TArchiveHolder*, std::int32_t) {}

void TDocument::WriteToFile(TArchiveHolder*, std::int32_t) {}

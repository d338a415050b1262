#pragma once
// The class records of the catalogue's classes (templates/TemplateData.h), so that every
// class a template may name is linked into the program and registered by name.

#include <span>

struct TClassRecord;

std::span<const TClassRecord* const> TemplateClassRecords();

/*
 * Defines the global VM and its queries, which ignore their argument and return 0.
 */
#include "layout/FontMetrics.h"

CVM::CVM() = default;
CVM::~CVM() = default;
CVM_Mac::~CVM_Mac() = default;

int CVM_Mac::VMGetFontInfo(HFontInfo*) { return 0; }
int CVM_Mac::VMGetCharInfo(HCharInfo*) { return 0; }
int CVM_Mac::VMCharWidth(char) { return 0; }

CVM_Mac VM;

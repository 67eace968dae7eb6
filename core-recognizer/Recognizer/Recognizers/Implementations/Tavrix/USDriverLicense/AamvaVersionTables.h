#pragma once
// The element tables of AAMVA versions 1 (2000) to 8 (2013).

#include <set>
#include <string_view>

#include "core-recognizer/Recognizer/Recognizers/Implementations/Tavrix/USDriverLicense/AamvaVersionTable.h"
#include "core-utils/CoreUtils/RefCounted.h"

namespace scandor {

constexpr int AAMVA_TABLE_VERSIONS = 8;

Ref<AamvaVersionTable> makeAamvaV01Table();
Ref<AamvaVersionTable> makeAamvaV02Table();
Ref<AamvaVersionTable> makeAamvaV03Table();
Ref<AamvaVersionTable> makeAamvaV04Table();
Ref<AamvaVersionTable> makeAamvaV05Table();
Ref<AamvaVersionTable> makeAamvaV06Table();
Ref<AamvaVersionTable> makeAamvaV07Table();
Ref<AamvaVersionTable> makeAamvaV08Table();

// The table of version 1 to 8; null for any other version.
Ref<AamvaVersionTable> makeAamvaVersionTable(int version);

// Every element id of the eight tables (83 ids). Built on first use from
// constant data, so it is complete whichever tables exist and safe to read
// from any thread.
const std::set<std::string_view>& knownAamvaElementIds();
bool isKnownAamvaElementId(std::string_view elementId);

} // namespace scandor

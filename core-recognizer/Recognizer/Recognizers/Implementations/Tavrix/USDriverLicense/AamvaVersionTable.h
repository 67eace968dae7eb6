#pragma once

#include <map>
#include <string>
#include <string_view>

#include "core-recognizer/Recognizer/Recognizers/Data/ResultKey.h"
#include "core-recognizer/Recognizer/Recognizers/Implementations/Tavrix/USDriverLicense/AamvaVersionDescriptor.h"

namespace scandor {

// The element ids one AAMVA version defines, each with its title and the
// licence key its value is stored under. Built once, then only read.
class AamvaVersionTable : public AamvaVersionDescriptor {
public:
    // Texts of constant storage: the table keeps views, never copies.
    struct Entry {
        ResultKey outputKey;
        std::string_view title;
        std::string_view elementId;
    };

    AamvaVersionTable(std::string year, std::string versionCode);
    ~AamvaVersionTable() override = default;

    // Puts the entry under elementId, replacing one it already has. The texts
    // must outlive the table.
    void addElement(std::string_view elementId, std::string_view title, ResultKey outputKey);

    // The entry and status 0; an entry of empty texts and status 1 when the id is not in the table.
    Entry find(std::string_view elementId, int& status) const;
    bool contains(std::string_view elementId) const;

    size_t size() const { return elements_.size(); }
    const std::map<std::string_view, Entry>& elements() const { return elements_; }

private:
    std::map<std::string_view, Entry> elements_;
};

} // namespace scandor

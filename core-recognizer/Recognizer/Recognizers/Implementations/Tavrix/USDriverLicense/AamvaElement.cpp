/*
 * Builds, copies and moves licence data elements while keeping one invariant: when ownsElementId
 * is set, elementId views the element's own ownedElementId. Every path therefore copies or moves
 * the fields first and then re-points the view. Elements that do not own their id keep viewing the
 * shared text they were given.
 */
#include "core-recognizer/Recognizer/Recognizers/Implementations/Tavrix/USDriverLicense/AamvaElement.h"

#include <utility>

namespace scandor {

AamvaElement::AamvaElement(std::string_view elementId, ResultKey outputKey, std::string_view title,
                           std::string value)
    : elementId(elementId), outputKey(outputKey), title(title), value(std::move(value)) {}

AamvaElement AamvaElement::withOwnedId(std::string_view elementId, ResultKey outputKey, std::string_view title,
                                       std::string value) {
    // The element is built with an empty view first, so it never views the caller's buffer. The id
    // is then copied in and the view pointed at the copy.
    AamvaElement element({}, outputKey, title, std::move(value));
    element.ownedElementId.assign(elementId.data(), elementId.size());
    element.ownsElementId = true;
    element.repointOwnedId();
    return element;
}

AamvaElement::AamvaElement(const AamvaElement& other)
    : elementId(other.elementId),
      ownedElementId(other.ownedElementId),
      ownsElementId(other.ownsElementId),
      outputKey(other.outputKey),
      title(other.title),
      value(other.value) {
    // elementId was copied from other and still views other's string. Re-pointing here is what
    // keeps a copy valid after the original is destroyed.
    repointOwnedId();
}

AamvaElement::AamvaElement(AamvaElement&& other) noexcept
    : elementId(other.elementId),
      ownedElementId(std::move(other.ownedElementId)),
      ownsElementId(other.ownsElementId),
      outputKey(other.outputKey),
      title(other.title),
      value(std::move(other.value)) {
    // A moved std::string may keep its characters inside the object, so the view must be
    // re-pointed at this element's string.
    repointOwnedId();
    // The source is left with an empty id that owns nothing, so it never views its moved-from
    // string.
    other.elementId = {};
    other.ownsElementId = false;
}

AamvaElement& AamvaElement::operator=(const AamvaElement& other) {
    if (this == &other) return *this;
    elementId = other.elementId;
    ownedElementId = other.ownedElementId;
    ownsElementId = other.ownsElementId;
    outputKey = other.outputKey;
    title = other.title;
    value = other.value;
    // Assigning the string may reallocate, so the view is re-pointed after the copy. A non-owning
    // view is kept as copied.
    repointOwnedId();
    return *this;
}

AamvaElement& AamvaElement::operator=(AamvaElement&& other) noexcept {
    // Without this check, a self-move would empty the element's own id at the end of the function.
    if (this == &other) return *this;
    elementId = other.elementId;
    ownedElementId = std::move(other.ownedElementId);
    ownsElementId = other.ownsElementId;
    outputKey = other.outputKey;
    title = other.title;
    value = std::move(other.value);
    repointOwnedId();
    other.elementId = {};
    other.ownsElementId = false;
    return *this;
}

} // namespace scandor

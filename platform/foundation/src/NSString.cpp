#include "foundation/NSString.h"

#include "runtime/ClassBuilder.h"

Class NSString::runtimeClass() {
    static const Class cls =
        ClassBuilder("NSString", NSObjectClass()).instances<NSString>().build();
    return cls;
}

Strong<NSString> NSString::make(std::string_view utf8) {
    auto string =
        Strong<NSString>::adopt(objc_cast<NSString>(class_createInstance(runtimeClass())));
    string->text_ = utf8;
    return string;
}

NSComparisonResult compareNumeric(std::string_view left, std::string_view right) {
    auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
    std::size_t i = 0;
    std::size_t j = 0;
    while (i < left.size() && j < right.size()) {
        if (isDigit(left[i]) && isDigit(right[j])) {
            while (i < left.size() && left[i] == '0') ++i;  // leading zeros carry no value
            while (j < right.size() && right[j] == '0') ++j;
            std::size_t leftEnd = i;
            std::size_t rightEnd = j;
            while (leftEnd < left.size() && isDigit(left[leftEnd])) ++leftEnd;
            while (rightEnd < right.size() && isDigit(right[rightEnd])) ++rightEnd;
            std::string_view leftRun = left.substr(i, leftEnd - i);
            std::string_view rightRun = right.substr(j, rightEnd - j);
            if (leftRun.size() != rightRun.size())
                return leftRun.size() < rightRun.size() ? NSComparisonResult::NSOrderedAscending
                                                        : NSComparisonResult::NSOrderedDescending;
            if (int order = leftRun.compare(rightRun); order != 0)
                return order < 0 ? NSComparisonResult::NSOrderedAscending
                                 : NSComparisonResult::NSOrderedDescending;
            i = leftEnd;
            j = rightEnd;
            continue;
        }
        if (left[i] != right[j])
            return static_cast<unsigned char>(left[i]) < static_cast<unsigned char>(right[j])
                       ? NSComparisonResult::NSOrderedAscending
                       : NSComparisonResult::NSOrderedDescending;
        ++i;
        ++j;
    }
    if (i < left.size()) return NSComparisonResult::NSOrderedDescending;
    if (j < right.size()) return NSComparisonResult::NSOrderedAscending;
    return NSComparisonResult::NSOrderedSame;
}

#pragma once
// Amounts in the capital numerals of Chinese money forms.

#include <QString>
#include <optional>

namespace tav::core {

// The whole amount (halves away from zero) in capital numerals ending in "圓整", written as
// cheques write it (1005 壹仟零伍圓整, 1001000 壹佰萬壹仟圓整), with
// "＜負＞" before a negative amount; 0 gives empty text. An amount of ten digits or more
// cannot be written in the nine places and gives no text at all (never its last digits).
std::optional<QString> capprice(double amount);

}  // namespace tav::core

// The two wordings of the money captions and the captions that follow them.
#pragma once

#include <string>

namespace statement {

enum class Wording { InOut = 1, DepositWithdrawal = 2 }; // 受入・払出, 入金・出金

struct CaptionWords {
    std::u16string in;  // CaptionIn1
    std::u16string out; // CaptionOut1
};

// The words are characters 1-2 and 4-5 of the chosen button's caption.
inline std::u16string wordingButtonCaption(Wording wording) {
    return wording == Wording::InOut ? u"受入・払出" : u"入金・出金";
}
inline CaptionWords captionWords(Wording wording) {
    const std::u16string caption = wordingButtonCaption(wording);
    return {caption.substr(0, 2), caption.substr(3, 2)};
}

} // namespace statement

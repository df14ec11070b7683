#pragma once
// The label `Label1` and the text box `Text1` side by side in a frame, the text box its focus
// proxy: the common make-up of the labelled boxes (`getkey`, `fgetkey`).

class QFrame;
class QLineEdit;

namespace tav::framework {

class slabel;

void buildLabelledBox(QFrame* box, slabel*& label, QLineEdit*& text);

}  // namespace tav::framework

#pragma once

class QObject;

// Binds a control's click to a handler of a form: the control's OnClick runs the handler, and nothing
// else. The action guard stands where the click comes from — the pointer or the keyboard on the control,
// a hot key, a command — so a handler's failure ends whatever clicked it: a hot key that would latch the
// key after the click does not.
template <class TControl, class TForm>
void BindClick(TControl* Control, TForm* Form, void (TForm::*Handler)(QObject*)) {
  Control->OnClick = [Form, Handler](QObject* Sender) { (Form->*Handler)(Sender); };
}

// The same for a handler that has no use for the control that was clicked.
template <class TControl, class TForm>
void BindClick(TControl* Control, TForm* Form, void (TForm::*Handler)()) {
  Control->OnClick = [Form, Handler](QObject* /*Sender*/) { (Form->*Handler)(); };
}

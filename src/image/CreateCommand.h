#pragma once

class Form1;

// The Create button: a first press checks the figures and collects the selection, a second
// press (in the naming view) writes the image.
class CreateCommand
{
public:
    explicit CreateCommand(Form1& form) : form_(form) {}

    void run();

private:
    void collectSelection();
    void writeImage();

    Form1& form_;
};

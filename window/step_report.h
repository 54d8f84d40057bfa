#pragma once
// A handler's numbered error report: the step the handler has reached, and the report that
// names it. The handler moves the step on as it goes (step = 5); its catch shows message().

#include <QString>
#include <cstdint>
#include <utility>

class StepReport {
public:
    // text: the report up to its number, exactly as the user reads it ("... № ").
    explicit StepReport(QString text, int32_t first = 0) : text_(std::move(text)), step_(first) {}
    StepReport(const StepReport&) = delete;
    StepReport& operator=(const StepReport&) = delete;
    ~StepReport() = default;

    StepReport& operator=(int32_t step) {
        step_ = step;
        return *this;
    }
    // The step as a plain rule moves it on with numbers of its own (rect_step).
    int32_t& counter() { return step_; }
    QString message() const { return text_ + QString::number(step_); }

private:
    QString text_;
    int32_t step_;
};

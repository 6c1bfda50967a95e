/*
 * Passes each frame, key wait and operation on to the listed recorders in order, then to the
 * wrapped backend's own recorder, which is asked for at each call and may be null.
 */
#include "recording.h"

namespace soridora {

void RecordingBackend::frame(const RecordedFrame& frame) {
    for (Recorder* recorder : recorders_) recorder->frame(frame);
    if (Recorder* own = shown_.recorder()) own->frame(frame);
}

void RecordingBackend::key_wait(std::chrono::nanoseconds at) {
    for (Recorder* recorder : recorders_) recorder->key_wait(at);
    if (Recorder* own = shown_.recorder()) own->key_wait(at);
}

void RecordingBackend::operation(const ScreenOperation& operation) {
    for (Recorder* recorder : recorders_) recorder->operation(operation);
    if (Recorder* own = shown_.recorder()) own->operation(operation);
}

}  // namespace soridora

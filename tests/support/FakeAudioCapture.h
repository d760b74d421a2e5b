// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "tickets/composer/VoiceRecorder.h"

#include <vector>

/// A sample source the test feeds by hand, in place of the microphone.
/// Header-only: for tests that link the tickets library.
class FakeAudioCapture : public AudioCapture {
public:
    bool available = true;
    bool opens = true;
    int rate = 48000;
    bool running = false;

    bool isAvailable() const override { return available; }
    bool start() override { return running = opens; }
    int sampleRate() const override { return running ? rate : 0; }
    void stop() override { running = false; }
    void feed(size_t count, float value = 0.25f)
    {
        if (running) Q_EMIT samplesReady(std::vector<float>(count, value));
    }
};

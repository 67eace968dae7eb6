package com.vorzent.recognizers.tavrix.simnumber;

import com.vorzent.recognizers.settings.RecognizerSettings;

public final class SimNumberRecognizerSettings extends RecognizerSettings {
    public SimNumberRecognizerSettings() {
        nativeContext = nativeConstruct();
    }

    private native long nativeConstruct();
}

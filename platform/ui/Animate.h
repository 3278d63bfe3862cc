#pragma once

#include <QTimer>
#include <QWidget>

// An animation control showing one of the platform's common animations; only the file-copy
// animation (a sheet flying from one folder to another) exists here.
class TAnimate : public QWidget {
    Q_OBJECT

public:
    enum TCommonAVI { aviNone, aviCopyFiles };

    explicit TAnimate(QWidget* parent = nullptr);

    TCommonAVI CommonAVI() const { return commonAvi_; }
    void SetCommonAVI(TCommonAVI avi);
    int FrameCount() const { return commonAvi_ == aviCopyFiles ? FileCopyFrames : 0; }
    int StopFrame() const { return stopFrame_; }
    void SetStopFrame(int frame) { stopFrame_ = frame; }
    int Frame() const { return frame_; }
    bool Active() const { return timer_.isActive(); }
    // Playing runs the frames in a loop; stopping shows the stop frame.
    void SetActive(bool active);

    static constexpr int FileCopyFrames = 32;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void NextFrame();

    TCommonAVI commonAvi_ = aviNone;
    int stopFrame_ = 0;
    int frame_ = 0;
    QTimer timer_;
};

#pragma once

// Something that runs once per frame: first its update, then its drawing.
class CTask {
public:
    virtual void Update() = 0;
    virtual void Draw() = 0;

protected:
    // Never destroyed through a CTask; the scene manager holds scenes as
    // CBaseScene, whose destructor is virtual.
    ~CTask() = default;
};

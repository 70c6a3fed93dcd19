#pragma once
// Snow: soft dots born along the top of the window that drift down. CPU
// particles from a fixed-seed generator, so a run is the same for the same
// frame times. Placed by default at (w / 2, h + 10); particles live in the
// node's space. Without a picture it draws a small white dot made in code.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/node/Node.h"

namespace eng {

class Texture;

class ParticleSnow : public Node {
public:
    static Ref<ParticleSnow> create();
    ~ParticleSnow() override;
    const char* typeName() const override { return "ParticleSnow"; }

    void setSpeed(float pixelsPerSecond) { speed_ = pixelsPerSecond; }
    float getSpeed() const { return speed_; }
    void setSpeedVar(float v) { speedVar_ = v; }
    void setTextureFile(const std::string& file);  // resource-relative or absolute
    const std::string& textureFile() const { return file_; }
    void setTotalParticles(int n) { total_ = n < 0 ? 0 : n; }
    int getTotalParticles() const { return total_; }
    void setEmissionRate(float perSecond) { rate_ = perSecond; }
    float getEmissionRate() const { return rate_; }
    void setLife(float seconds) { life_ = seconds; }
    void setStartSize(float px) { size_ = px; }
    void setPositionVar(Vec2 v) { posVar_ = v; }
    void stopSystem() { active_ = false; }
    void resetSystem();
    int particleCount() const { return static_cast<int>(particles_.size()); }

    void update(float dt);
    void onEnter() override;
    void onExit() override;
    void draw(Renderer& r, const AffineTransform& world, float alpha) override;

protected:
    ParticleSnow();

private:
    struct Particle {
        Vec2 pos, vel;
        float age, life, size, alpha;
    };
    float random01();
    float randomSigned() { return random01() * 2 - 1; }  // -1 … 1
    Texture* dotTexture();

    std::vector<Particle> particles_;
    std::string file_;
    Ref<Texture> texture_;
    unsigned textureGeneration_ = 0;
    bool textureFailed_ = false;
    uint32_t seed_ = 12345;
    float speed_ = 5, speedVar_ = 1;
    float rate_ = 10;
    float life_ = 45;
    float size_ = 10;
    Vec2 posVar_;
    Vec2 gravity_{0, -1};
    float emitCarry_ = 0;
    int total_ = 700;
    bool active_ = true;
};

}  // namespace eng

/*
 * Simulates falling flakes on the CPU and draws each as a textured quad. While the node is
 * running, a timer calls update() every frame to age, move and remove flakes and then emit new
 * ones; draw() only reads the results. Positions are in node space, so moving the node moves the
 * flakes already in flight. The texture is obtained lazily on the first draw that has flakes.
 */
#include "engine/particle/ParticleSnow.h"

#include <algorithm>
#include <cmath>

#include "engine/file/FileUtils.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/scene/Director.h"

namespace eng {

ParticleSnow::ParticleSnow() {
    Size w = Director::instance().winSize();
    // Centred just above the window, with a horizontal spread of half the width each way, so
    // births cover the full top edge.
    setPosition(w.width / 2, w.height + 10);
    posVar_ = {w.width / 2, 0};
    // Emits as many flakes per lifetime as the limit allows: 700 / 45 is about 15.6 per second.
    // Later changes to life or total do not recompute it.
    rate_ = static_cast<float>(total_) / life_;
}

ParticleSnow::~ParticleSnow() = default;

Ref<ParticleSnow> ParticleSnow::create() { return Ref<ParticleSnow>(new ParticleSnow()); }

void ParticleSnow::setTextureFile(const std::string& file) {
    file_ = file;
    // Dropping the texture and the failure flag makes the next draw try the new file.
    texture_ = nullptr;
    textureFailed_ = false;
}

void ParticleSnow::resetSystem() {
    // seed_ is not rewound, so the restarted snow continues the random sequence.
    particles_.clear();
    emitCarry_ = 0;
    active_ = true;
}

float ParticleSnow::random01() {
    // xorshift32: the same flakes on every machine.
    seed_ ^= seed_ << 13;
    seed_ ^= seed_ >> 17;
    seed_ ^= seed_ << 5;
    // The upper 24 bits fit a float exactly, so the result stays below 1.
    return static_cast<float>(seed_ >> 8) / static_cast<float>(1u << 24);
}

void ParticleSnow::onEnter() {
    Node::onEnter();
    schedule("#snow", [this](float dt) { update(dt); }, 0);
}

void ParticleSnow::onExit() {
    // The callback holds a raw this pointer and must stop before the node leaves the scene.
    unschedule("#snow");
    Node::onExit();
}

void ParticleSnow::update(float dt) {
    // Flakes below the window bottom are gone whatever their life says.
    float floor = -(getPositionY() + 2 * size_);
    for (auto& p : particles_) {
        p.age += dt;
        p.vel = p.vel + gravity_ * dt;
        p.pos = p.pos + p.vel * dt;
    }
    particles_.erase(std::remove_if(particles_.begin(), particles_.end(),
                                    [&](const Particle& p) { return p.age >= p.life || p.pos.y < floor; }),
                     particles_.end());
    // Checked after the movement, so stopSystem() ends births but lets existing flakes finish
    // falling.
    if (!active_) return;
    // Carries fractions between frames: at 15.6 per second and 60 frames per second each frame
    // adds about 0.26, so a flake is born roughly every fourth frame.
    emitCarry_ += rate_ * dt;
    while (emitCarry_ >= 1 && static_cast<int>(particles_.size()) < total_) {
        emitCarry_ -= 1;
        Particle p;
        // The order of random calls is part of the repeatable result; braces evaluate x before y.
        p.pos = {posVar_.x * randomSigned(), posVar_.y * randomSigned()};
        float angle = static_cast<float>((-90 + 5 * randomSigned()) * M_PI / 180);
        // Clamped because a variation larger than the speed would otherwise send flakes upwards.
        float speed = std::max(0.0f, speed_ + speedVar_ * randomSigned());
        p.vel = {std::cos(angle) * speed, std::sin(angle) * speed};
        p.age = 0;
        p.life = std::max(0.1f, life_ + life_ / 3 * randomSigned());
        p.size = std::max(1.0f, size_ + size_ / 2 * randomSigned());
        p.alpha = 0.6f + 0.4f * random01();
        particles_.push_back(p);
    }
    if (emitCarry_ > 1) emitCarry_ = 1;  // full: do not burst later
}

Texture* ParticleSnow::dotTexture() {
    if (texture_ && textureGeneration_ == Director::graphicsGeneration()) return texture_.get();
    if (!file_.empty() && !textureFailed_) {
        texture_ = TextureCache::instance().add(FileUtils::instance().fullPathForFilename(file_));
        if (texture_) return texture_.get();
        // Stops a missing file from being looked up again on every draw.
        textureFailed_ = true;  // logged by the cache; fall back to the dot
    }
    Image img;
    img.width = img.height = 16;
    img.rgba.resize(16 * 16 * 4);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            float dx = (x + 0.5f - 8) / 8, dy = (y + 0.5f - 8) / 8;
            // Squaring this softens the edge: a pixel next to the centre gets 0.912 squared, alpha
            // 211, while the corners clamp to 0.
            float a = std::clamp(1.0f - std::sqrt(dx * dx + dy * dy), 0.0f, 1.0f);
            uint8_t* px = &img.rgba[static_cast<size_t>((y * 16 + x) * 4)];
            px[0] = px[1] = px[2] = 255;
            px[3] = static_cast<uint8_t>(a * a * 255);
        }
    texture_ = Texture::create(img);
    textureGeneration_ = Director::graphicsGeneration();
    return texture_.get();
}

void ParticleSnow::draw(Renderer& r, const AffineTransform& world, float alpha) {
    if (particles_.empty() || alpha <= 0) return;
    Texture* tex = dotTexture();
    if (!tex) return;
    Color3B c = getColor();
    for (auto& p : particles_) {
        float h = p.size / 2;
        float fade = p.life > 0 ? std::clamp(1 - p.age / p.life, 0.0f, 1.0f) : 0;
        // Age dims a flake to 30 percent at most, so it never vanishes gradually to nothing. At
        // half its life with p.alpha 0.8, the factor is 0.8 * 0.65 = 0.52, giving 132.
        auto a = static_cast<uint8_t>(std::clamp(alpha * p.alpha * (0.3f + 0.7f * fade), 0.0f, 1.0f) * 255);
        Vec2 q[4] = {{p.pos.x - h, p.pos.y - h}, {p.pos.x + h, p.pos.y - h}, {p.pos.x + h, p.pos.y + h},
                     {p.pos.x - h, p.pos.y + h}};
        // Node space has y up, so the bottom corners take v = 1 and the top ones v = 0.
        float uv[4][2] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
        QuadVertex v[4];
        for (int i = 0; i < 4; ++i) {
            Vec2 w = world.apply(q[i]);
            v[i] = {w.x, w.y, uv[i][0], uv[i][1], {c.r, c.g, c.b, a}};
        }
        r.drawQuad(tex, v);
    }
}

}  // namespace eng

/*
 * Steps the tutorial through its stages by polling input and the enemy ship's reference every
 * frame. The player's ship is checked first, and once it is lost the stages freeze until the scene
 * is loaded again.
 */
#include "battle/tutorial_manager.h"

#include "battle/game_manager.h"
#include "platform/audio/audio.h"
#include "platform/core/engine.h"
#include "platform/input/input.h"
#include "services/tutorial_steps.h"

namespace game {

void TutorialManager::onStart() {
    if (STEP2) STEP2->setActive(false);
    if (STEP3) STEP3->setActive(false);
}

void TutorialManager::onFrame() {
    watchPlayer();
    if (retrying_) return;  // sunk: nothing counts until the tutorial starts over
    if (stage == 0) {
        // Out of reach until the player has steered: shells cannot touch it.
        if (EnemyShip) EnemyShip->setActive(false);
        stage = 1;
        playStepSound();
        reportTutorialStep(engine(), "01_start_tutorial");
    }
    // Not an else branch: stage 1, set just above, can be passed in the same frame if the player
    // is already steering.
    if (stage == 1 && joystickMoved()) {
        playStepSound();
        if (STEP1) engine().destroy(*STEP1);
        stage = 2;
        if (STEP2) STEP2->setActive(true);
        if (EnemyShip) EnemyShip->setActive(true);
        reportTutorialStep(engine(), "02_movement_completed");
    }
    // A sinking ship's object is removed, which is how its end shows here.
    if (stage == 2 && !EnemyShip) {
        playStepSound();
        stage = 3;
        if (STEP2) STEP2->setActive(false);
        if (STEP3) STEP3->setActive(true);
        reportTutorialStep(engine(), "03_attack_completed");
    }
    if (stage == 3) {
        timer += engine().deltaTime();
        if (timer > kEndDelay) {
            if (platform::SceneObject* obj = engine().find("GameManager"))
                if (auto* director = obj->get<GameManager>()) director->LevelFinish("EndTutorial");
            // Set even when no director was found, so the end is requested at most once.
            stage = 4;
        }
    }
}

void TutorialManager::watchPlayer() {
    // From stage 3 on the ending is already under way, so losing the ship no longer restarts
    // anything.
    if (retrying_ || stage >= 3) return;
    platform::SceneObject* obj = engine().find("GameManager");
    auto* director = obj ? obj->get<GameManager>() : nullptr;
    if (!director) return;
    if (director->Character) {
        playerSeen_ = true;
        return;
    }
    // An empty reference means sunk only after the ship has been seen once.
    if (!playerSeen_) return;  // not spawned yet
    // Set before the delayed reload, so later frames return early and do not schedule another.
    retrying_ = true;
    invoke([this] { engine().loadScene(engine().sceneName()); }, kRetryDelay);
}

bool TutorialManager::joystickMoved() const {
    const auto* input = engine().service<platform::Input>();
    return input && (input->axis("Horizontal") != 0 || input->axis("Vertical") != 0);
}

void TutorialManager::playStepSound() {
    if (auto* sound = object().get<platform::AudioSource>()) sound->play();
}

}  // namespace game

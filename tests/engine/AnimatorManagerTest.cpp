// The game's animator as a per-game manager: made by the game factory, installed as an idle
// cohandler, reachable as gAnimator while it belongs to the running game.

#include <gtest/gtest.h>

#include "services/GameObjects.h"
#include "engine/GameSet.h"
#include "engine/ManagerFactories.h"
#include "framework/Animation.h"
#include "framework/Animator.h"
#include "framework/Application.h"
#include "support/plat/ScopedHeadless.h"

namespace animator_manager_test {

namespace {

TEST(AnimatorManager, TheGameMakesAnInstalledAnimatorThatIsTheRunningGamesWhileItBelongsToIt) {
    plat::ScopedHeadless headless;
    TApplication application;
    TObject* made = TGameFactory().CreateManager(GameManagerKind::kAnimator);
    auto* animator = dynamic_cast<TAnimator*>(made);
    ASSERT_NE(animator, nullptr);
    EXPECT_EQ(animator->GetIdleFrequency(), TAnimator::kInstalledFrequency);
    EXPECT_NE(animator->GetSpriteWorld(), nullptr);

    SetGameManager(GameManagerKind::kAnimator, made);
    EXPECT_EQ(gAnimator, animator);
    auto* animation = new TAnimation;
    animation->Init(nullptr, {0, 0, 8, 8}, 2, 500, 1, 3);
    gAnimator->AddAnimation(animation);

    // Taken out with the running game, it is nobody's; put back, it is the game's again.
    TGameSet game = TakeRunningGame();
    EXPECT_EQ(gAnimator, nullptr);
    InstallGame(std::move(game));
    EXPECT_EQ(gAnimator, animator);

    // Replaced, it is freed with its animations and leaves the application's cohandlers.
    ReplaceGameManager(GameManagerKind::kAnimator, nullptr);
    EXPECT_EQ(gAnimator, nullptr);
    application.IdleCohandlers(1);
}

} // namespace

} // namespace animator_manager_test

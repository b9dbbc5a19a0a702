#pragma once
// The gold a match pays by place. A place below 2 is a win; a stored place
// of 0 (no match written) counts as one. Places past ninth pay nothing: a
// match never takes gold away.
namespace game {

bool isWinningPlace(int place);
int baseReward(int place);
// Paid on top of the base after a doubling video: twice the base.
int doubledReward(int place);

}  // namespace game

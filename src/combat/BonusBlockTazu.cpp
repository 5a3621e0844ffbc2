#include "combat/BonusBlockTazu.h"

BonusBlockTazu::BonusBlockTazu() { Bind<&BonusBlockTazu::SoltarItem>("SoltarItem"); }

void BonusBlockTazu::SoltarItem() {
  Hit = true;
  --RemainingHits;
  // Spawns at the block, then either moves the item up out of the block with
  // the timed move (AnimateSpawn) or puts it at the destination offset at once;
  // a missing template is a log line.
  SpawnItem();
}

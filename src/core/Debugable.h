// Marks the classes the debug display may show.
#pragma once

class Debugable {};

// Car models' calls made by start-up: part database, rendering, loader, damage.
// Interim: empty until car models are built.
#pragma once

class CarPartDatabase {
public:
    void Init() {}
};
extern CarPartDatabase CarPartDB;

class CarLoader {
public:
    void LoadStreamingHeaders() {}
};
extern CarLoader TheCarLoader;

void InitCarRender();
void InitStandardModels();
void InitCarLoader();
void InitVehicleDamage();
